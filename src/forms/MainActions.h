#pragma once
// What the main window asks of the rest of the program, in four small parts: the client state
// its list mirrors (read only), the requests its commands send, the hosted server behind the
// server button, and the other windows. The composition root answers them over the roles; the
// window holds no protocol logic of its own.

#include "core/Options.h"
#include "core/Tables.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace korvel {

// The client's state as the list reads it; the client role alone changes it.
class IClientQueries {
public:
    virtual ~IClientQueries() = default;
    virtual const TcUserTable& clientUsers() const = 0;
    virtual const TcChannelTable& clientChannels() const = 0;
    // The id of the server entry the client's link belongs to (ServerNode); 0 for none.
    virtual int32_t serverNode() const = 0;
    virtual bool clientConnected() const = 0;
    virtual int32_t currentChannel() const = 0;
};

// The requests the window's commands make of the client.
class IClientRequests {
public:
    virtual ~IClientRequests() = default;
    virtual void connectSelected() = 0; // Connect(): joins the first selected server entry
    // Each of these asks CheckAdmin() first (once per call); user lists run last selected first.
    virtual void kickUsers(const QList<int32_t>& users) = 0;
    virtual void muteUsers(const QList<int32_t>& users) = 0; // unmute for a muted user
    virtual void addChannel() = 0;                           // asks for the name
    virtual void deleteChannel(int32_t channel) = 0;
    virtual void sendJoinChannel(int32_t channel) = 0;
    virtual void disconnectClient() = 0; // kick of the own index, when connected
    virtual void startLoopback() = 0;
    virtual void stopLoopback() = 0;
    // The entry ServerNode names was deleted while the client was not connected.
    virtual void clearServerNode() = 0;
};

// The hosted server. startServer returns an empty text on success, else what went wrong.
class IHostedServer {
public:
    virtual ~IHostedServer() = default;
    virtual bool serverListening() const = 0;
    virtual QString startServer() = 0;
    virtual void stopServer() = 0;
};

// The program's other windows.
class IOtherWindows {
public:
    virtual ~IOtherWindows() = default;
    virtual void showOptions() = 0;
    virtual bool commandWindowAvailable() const = 0;
    virtual void showCommand() = 0;
    virtual void checkNewsNow() = 0;
};

// Everything the window is handed at its making.
struct MainActions {
    const Options& options;
    const IClientQueries& client;
    IClientRequests& requests;
    IHostedServer& server;
    IOtherWindows& windows;
};

} // namespace korvel
