// The local network transport: everything stays on this machine.
#pragma once

// Installs the local transport into the hooks of i_net. 0.
int I_InitTcpNetwork();

void LOCAL_NetGet();
void LOCAL_NetSend();
int LOCAL_NetCanSend();
void LOCAL_NetFreeNodenum(int node);
int LOCAL_NetMakeNode(const char* address);
int LOCAL_NetOpenSocket();
void LOCAL_NetCloseSocket();
