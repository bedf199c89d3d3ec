// The module's one exported function; everything else in it is hidden.
#include <type_traits>

#include "mqttapi/MqttClient.h"
#include "mqttclient/MosquittoClient.h"

extern "C" Q_DECL_EXPORT TMqttClient* PavreloCreateMqttClient(TMqttHost* host) {
    return new TMosquittoClient(host);
}

// The host looks the function up by name: it must keep the type it is called through.
static_assert(std::is_same_v<decltype(&PavreloCreateMqttClient), TCreateMqttClient>);
