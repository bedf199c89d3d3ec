/*
 * Builds the retained messages that make one room show up in Home Assistant through its MQTT
 * discovery. Configs walks the fixed table of entities, hands each row to Config for the JSON
 * document, and pairs the result with the topic it belongs on. Nothing is sent or kept here: the
 * caller publishes the list. The state and online topics written into the documents must stay the
 * ones the service publishes on, or the entities would never get a value.
 */
#include "mqtt/HomeAssistantDiscovery.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// One row of the table. The key goes into both the topic and the unique_id, so it must differ from
// row to row; changing one makes a new entity in Home Assistant.
struct TEntity {
    const char* component;
    const char* key;
    const char* name;
    const char* valueTemplate;
};

// A period is in progress from its start on, overtime included, and not while stopped.
constexpr TEntity kEntities[] = {
    {"sensor", "state", "状態", "{{ value_json.state }}"},
    {"sensor", "remaining", "残り秒数", "{{ value_json.remainingSeconds }}"},
    {"sensor", "item", "項目", "{{ value_json.item.title if value_json.item else '' }}"},
    {"binary_sensor", "in_progress", "進行中",
     "{{ 'ON' if value_json.state not in ['reset', 'waiting'] and not value_json.stopped "
     "else 'OFF' }}"},
};

// For the room "hall" and the key "state" the unique_id is "pavrelo_hall_state" and the state
// topic "pavrelo/hall/state". Every entity of a room carries the same device identifier,
// "pavrelo_hall", which is how Home Assistant groups them as one device.
QJsonObject Config(const TEntity& entity, const QString& room, const QString& roomName) {
    const QString base = QStringLiteral("pavrelo/") + room;
    const QString id = QStringLiteral("pavrelo_") + room;
    QJsonObject config{
        {QStringLiteral("name"), QString::fromUtf8(entity.name)},
        {QStringLiteral("unique_id"), id + QLatin1Char('_') + QLatin1String(entity.key)},
        {QStringLiteral("state_topic"), base + QStringLiteral("/state")},
        {QStringLiteral("value_template"), QString::fromUtf8(entity.valueTemplate)},
        {QStringLiteral("availability_topic"), base + QStringLiteral("/online")},
        {QStringLiteral("payload_available"), QStringLiteral("true")},
        {QStringLiteral("payload_not_available"), QStringLiteral("false")},
        {QStringLiteral("device"),
         QJsonObject{{QStringLiteral("identifiers"), QJsonArray{id}},
                     {QStringLiteral("name"), roomName.isEmpty() ? room : roomName},
                     {QStringLiteral("manufacturer"), QStringLiteral("Pavrelo")}}}};
    // Only this entity's value is a number with a unit.
    if (QLatin1String(entity.key) == QLatin1String("remaining")) {
        config.insert(QStringLiteral("unit_of_measurement"), QStringLiteral("s"));
        config.insert(QStringLiteral("device_class"), QStringLiteral("duration"));
    }
    return config;
}

}  // namespace

QList<THomeAssistantDiscovery::TConfig> THomeAssistantDiscovery::Configs(const QString& room,
                                                                         const QString& roomName) {
    QList<TConfig> configs;
    for (const TEntity& entity : kEntities) {
        // For example "homeassistant/sensor/pavrelo_hall/remaining/config". The three texts are
        // filled in by one call, so a percent sign in a room's id is not taken for a place marker.
        configs.append(
            {QStringLiteral("homeassistant/%1/pavrelo_%2/%3/config")
                 .arg(QLatin1String(entity.component), room, QLatin1String(entity.key)),
             QJsonDocument(Config(entity, room, roomName)).toJson(QJsonDocument::Compact)});
    }
    return configs;
}
