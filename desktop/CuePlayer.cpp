#include "desktop/CuePlayer.h"

#include <canberra.h>
#include <dlfcn.h>
#include <link.h>
#include <csignal>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QLoggingCategory>
#include <QMetaObject>
#include <cstdarg>
#include <memory>
#include <optional>
#include <thread>
#include <utility>

#include "desktop/CueQueue.h"

namespace {

Q_LOGGING_CATEGORY(lcCue, "pavrelo.cue")

constexpr uint32_t kCueId = 1;

// The few functions of the sound library the player calls.
struct TCanberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_open) open = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_strerror) strerror = nullptr;
};

template <typename TFunction>
bool Resolve(void* library, const char* name, TFunction& function) {
    function = reinterpret_cast<TFunction>(dlsym(library, name));
    return function != nullptr;
}

// The library stays loaded once loaded: a backend it brought in may still have threads ending
// in it.
std::optional<TCanberra> LoadCanberra() {
    void* library = dlopen("libcanberra.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        qCDebug(lcCue) << "no sound library:" << dlerror();
        return std::nullopt;
    }
    TCanberra canberra;
    if (Resolve(library, "ca_context_create", canberra.create) &&
        Resolve(library, "ca_context_change_props", canberra.changeProps) &&
        Resolve(library, "ca_context_open", canberra.open) &&
        Resolve(library, "ca_context_play", canberra.play) &&
        Resolve(library, "ca_context_destroy", canberra.destroy) &&
        Resolve(library, "ca_strerror", canberra.strerror)) {
        return canberra;
    }
    qCDebug(lcCue) << "unusable sound library:" << dlerror();
    dlclose(library);
    return std::nullopt;
}

// ALSA's error callback, declared here so that building needs no ALSA headers.
using TAlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                   const char* format, ...);

void LogAlsaError(const char*, int, const char* function, int, const char* format, ...) {
    if (!lcCue().isDebugEnabled()) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    const QString text = QString::vasprintf(format, arguments);
    va_end(arguments);
    qCDebug(lcCue) << "ALSA:" << function << text;
}

// ALSA prints its errors on the standard error stream unless given a callback, and without a
// sound card every cue would print some. Only an ALSA the sound library has loaded is touched.
void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) {
        return;
    }
    int (*setHandler)(TAlsaErrorHandler) = nullptr;
    if (Resolve(alsa, "snd_lib_error_set_handler", setHandler)) {
        setHandler(&LogAlsaError);
    }
    dlclose(alsa);
}

// Canberra unloads its backend when a context ends, while the backend's last sound thread may
// still be on its way out of the backend's code; the backends once loaded stay loaded.
void PinBackends() {
    QList<QByteArray> backends;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const QByteArray path(info->dlpi_name);
            const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
            if (name.startsWith("libcanberra-") && name.endsWith(".so")) {
                static_cast<QList<QByteArray>*>(found)->append(path);
            }
            return 0;
        },
        &backends);
    for (const QByteArray& path : backends) {
        if (void* backend = dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(backend);
        }
    }
}

ca_context* OpenContext(const TCanberra& canberra) {
    ca_context* context = nullptr;
    if (const int error = canberra.create(&context); error != CA_SUCCESS) {
        qCDebug(lcCue) << "no sound context:" << canberra.strerror(error);
        return nullptr;
    }
    canberra.changeProps(context, CA_PROP_APPLICATION_NAME, "Pavrelo", nullptr);
    // Opened before the first sound, so that the backend is loaded and can be settled first; a
    // failed open is tried again by each sound.
    if (const int error = canberra.open(context); error != CA_SUCCESS) {
        qCDebug(lcCue) << "no sound backend:" << canberra.strerror(error);
    }
    PinBackends();
    QuietenAlsa();
    return context;
}

bool Start(const TCanberra& canberra, ca_context* context, const QString& sound) {
    const bool themed = !sound.contains(QLatin1Char('/'));
    const QByteArray value = themed ? sound.toUtf8() : QFile::encodeName(sound);
    const int error = canberra.play(context, kCueId, CA_PROP_MEDIA_ROLE, "event",
                                    themed ? CA_PROP_EVENT_ID : CA_PROP_MEDIA_FILENAME,
                                    value.constData(), nullptr);
    if (error != CA_SUCCESS) {
        qCDebug(lcCue) << "cannot play" << sound << canberra.strerror(error);
    }
    return error == CA_SUCCESS;
}

// The worker's whole life. The thread keeps its own copies of the queue and of what it was
// given until this returns, so that both go when the worker ends, whether or not the player is
// still there.
void RunCues(const std::shared_ptr<TCueQueue>& queue, const TCuePlayer::TBeforeSound& beforeSound) {
    const std::optional<TCanberra> canberra = LoadCanberra();
    queue->SetLoaded(canberra.has_value());
    ca_context* context = canberra ? OpenContext(*canberra) : nullptr;
    QString sound;
    while (queue->Next(sound)) {
        if (beforeSound) {
            beforeSound();
        }
        queue->Report(sound, context != nullptr && Start(*canberra, context, sound));
    }
    // Ending the context stops a sound still playing and waits for its thread.
    if (context != nullptr) {
        canberra->destroy(context);
    }
}

}  // namespace

TCuePlayer::TCuePlayer(QObject* parent) : TCuePlayer(TBeforeSound(), parent) {}

// A sound server that goes away while a sound is written to it must not end the clock.
TCuePlayer::TCuePlayer(TBeforeSound beforeSound, QObject* parent)
    : QObject(parent),
      beforeSound_(std::move(beforeSound)),
      queue_(std::make_shared<TCueQueue>(
          [this](const QString& sound, bool started) { Report(sound, started); })) {
    std::signal(SIGPIPE, SIG_IGN);
}

// Once closed, the queue hands no report on; one already posted goes with this object.
TCuePlayer::~TCuePlayer() {
    queue_->Close();
}

void TCuePlayer::Play(const QString& sound) {
    if (sound.isEmpty()) {
        return;
    }
    queue_->Put(sound);
    if (!workerStarted_) {
        std::thread(RunCues, queue_, std::move(beforeSound_)).detach();
        workerStarted_ = true;
    }
}

bool TCuePlayer::Loaded() const {
    return queue_->Loaded();
}

// Runs on the worker; the signal goes out on the player's own thread.
void TCuePlayer::Report(const QString& sound, bool started) {
    QMetaObject::invokeMethod(
        this, [this, sound, started] { emit handled(sound, started); }, Qt::QueuedConnection);
}
