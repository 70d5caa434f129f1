// Network transport hooks. Every game runs on one machine: the transport is
// the local one of i_tcp.
#pragma once

// The transport in use; installed by I_InitTcpNetwork.
extern void (*I_NetGet)();
extern void (*I_NetSend)();
extern int (*I_NetCanSend)();
extern void (*I_NetFreeNodenum)(int node);
extern int (*I_NetMakeNode)(const char* address);
extern int (*I_NetOpenSocket)();
extern void (*I_NetCloseSocket)();

// Refuses "-net" (fatal); otherwise 0.
int I_InitNetwork();
