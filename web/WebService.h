#pragma once

#include <memory>

#include "core/LaunchOptions.h"
#include "core/WebRecord.h"
#include "web/WebSwitch.h"
#include "webapi/WebHost.h"

class TClockRequests;
class TTimeSource;
class TWebServer;
class TWebStatusFeed;
class TVenueWebFeed;

// The web server as the settings file's section and the command line ask for it: the tokens made
// and kept, the module opened only when the server is turned on or a QR code is asked for, the
// clock's state fed to it while it listens, and what its clients ask applied as a later start's
// options are.
class TWebService : public TWebSwitch, public TWebHost {
    Q_OBJECT

public:
    // Each outlives the service; the requests are only used once the clock runs.
    TWebService(const TTimeSource& time, const QString& settingsPath, TWebStatusFeed& feed,
                TClockRequests& requests);
    ~TWebService() override;

    // The first start's options, then listening where the section says: why the server does not
    // serve when it should, else the empty text. The clock runs on either way.
    QString Start(const TWebOptions& options);
    // A later start's options, or the bus's renewal of the tokens.
    TApplyResult Request(const TWebOptions& options);

    const TWebRecord& Record() const { return record_; }
    // The control token, made and kept the first time it is asked for, by this server or another
    // way in to the clock; empty, with the reason, where it cannot be made or kept private.
    QString ControlToken(QString& refusal);
    // The venue's rooms fed to the server too while it listens; the feed outlives the service.
    void FeedVenue(TVenueWebFeed& venue);

    TState State() const override { return state_; }
    QString Listen() const override;
    QString Refusal() const override { return refusal_; }
    QStringList PageAddresses() const override;
    QStringList ControlAddresses() const override;
    QImage QrCode(const QString& text) override;

    qint64 ClockMs() const override;
    QString ApplyArguments(const QStringList& arguments, const QString& peer) override;

private:
    QString TakeOptions(const TWebOptions& options);
    QString ListenAsRecorded();
    QString MakeTokens();
    QString KeepTokensPrivate() const;
    QString Save();
    bool OpenModule(QString& error);
    void Close();
    void StartVenueFeed();
    void StopFeeds();
    void Become(TState state, const QString& refusal = {});

    const TTimeSource& time_;
    const QString settingsFolder_;
    const std::string settingsPath_;
    TWebStatusFeed& feed_;
    TVenueWebFeed* venue_ = nullptr;
    TClockRequests& requests_;
    TWebRecord record_;
    std::unique_ptr<TWebServer> server_;
    TState state_ = TState::Off;
    QString refusal_;
};
