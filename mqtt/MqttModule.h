#pragma once

#include <QString>
#include <memory>

class TMqttClient;
class TMqttHost;

// Opens the broker module and makes a client from it.
class TMqttModule {
public:
    // None, with the reason, when the module cannot be found or opened.
    static std::unique_ptr<TMqttClient> CreateClient(TMqttHost& host, QString& error);
};
