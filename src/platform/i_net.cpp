/*
 * Holds the seven transport hooks, which stay null until I_InitTcpNetwork assigns them, so calling
 * one earlier would jump through a null pointer.
 */
#include "platform/i_net.h"

#include "platform/i_system.h"
#include "core/m_argv.h"

void (*I_NetGet)() = nullptr;
void (*I_NetSend)() = nullptr;
int (*I_NetCanSend)() = nullptr;
void (*I_NetFreeNodenum)(int) = nullptr;
int (*I_NetMakeNode)(const char*) = nullptr;
int (*I_NetOpenSocket)() = nullptr;
void (*I_NetCloseSocket)() = nullptr;

int I_InitNetwork() {
  if (M_CheckParm("-net")) I_Error("-net not supported, use -server and -connect\nsee docs for more\n");
  return 0;
}
