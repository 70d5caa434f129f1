/*
 * Supplies a transport that moves no data: get and send do nothing, sending is always possible,
 * every address maps to node 0 and opening a socket yields 1.
 */
#include "platform/i_tcp.h"

#include "platform/i_net.h"

void LOCAL_NetGet() {}
void LOCAL_NetSend() {}
int LOCAL_NetCanSend() { return 1; }
void LOCAL_NetFreeNodenum(int) {}
int LOCAL_NetMakeNode(const char*) { return 0; }
int LOCAL_NetOpenSocket() { return 1; }
void LOCAL_NetCloseSocket() {}

int I_InitTcpNetwork() {
  I_NetGet = LOCAL_NetGet;
  I_NetSend = LOCAL_NetSend;
  I_NetCanSend = LOCAL_NetCanSend;
  I_NetFreeNodenum = LOCAL_NetFreeNodenum;
  I_NetMakeNode = LOCAL_NetMakeNode;
  I_NetOpenSocket = LOCAL_NetOpenSocket;
  I_NetCloseSocket = LOCAL_NetCloseSocket;
  return 0;
}
