#pragma once

#include <QString>
#include <memory>

class TWebHost;
class TWebServer;

// Opens the web server's module and makes a server from it.
class TWebModule {
public:
    // None, with the reason, when the module cannot be found or opened.
    static std::unique_ptr<TWebServer> CreateServer(TWebHost& host, QString& error);
};
