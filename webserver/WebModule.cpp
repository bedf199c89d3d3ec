// The module's one exported function; everything else in it is hidden.
#include "webapi/WebServer.h"
#include "webserver/WebFacade.h"

extern "C" Q_DECL_EXPORT TWebServer* PavreloCreateWebServer(TWebHost* host) {
    return new TWebFacade(host);
}

// The host looks the function up by name: it must keep the type it is called through.
static_assert(std::is_same_v<decltype(&PavreloCreateWebServer), TCreateWebServer>);
