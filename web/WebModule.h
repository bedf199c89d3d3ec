#pragma once

#include <QString>
#include <memory>

class TWebHost;
class TWebServer;

// Opens the web server's module, beside the program in a build and in the program's library
// folder once installed, and makes a server from it. The module stays loaded for the rest of
// the run: objects it made may outlive the server.
class TWebModule {
public:
    // None, with the reason, when the module cannot be found or opened.
    static std::unique_ptr<TWebServer> CreateServer(TWebHost& host, QString& error);
};
