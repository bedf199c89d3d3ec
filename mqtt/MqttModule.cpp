/*
 * Looks up the module's creating function by name and gives the caller sole ownership of the
 * client it makes, or null.
 */
#include "mqtt/MqttModule.h"

#include "mqttapi/MqttClient.h"
#include "web/ModuleSymbol.h"

std::unique_ptr<TMqttClient> TMqttModule::CreateClient(TMqttHost& host, QString& error) {
    const auto create = reinterpret_cast<TCreateMqttClient>(TModuleSymbol::Resolve(
        QStringLiteral("pavrelo-mqtt.so"), kCreateMqttClientSymbol, QStringLiteral("MQTT"), error));
    return create == nullptr ? nullptr : std::unique_ptr<TMqttClient>(create(&host));
}
