#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

class MixerTap;

// A capture source of the sound server (a microphone, a line input, the monitor of an
// output), opened through SDL at the mixer's format, 44.1 kHz stereo float; SDL converts
// from what the source gives. Every block it hears goes to a tap, on SDL's thread.
class CaptureDevice {
public:
    CaptureDevice() = default;
    ~CaptureDevice();
    CaptureDevice(const CaptureDevice &) = delete;
    CaptureDevice &operator=(const CaptureDevice &) = delete;

    // The names of the capture sources there are now, monitors of outputs included.
    static QStringList names();

    // Opens the source called name and starts hearing it; false with error when it
    // cannot be opened.
    bool open(const QString &name, MixerTap &tap, QString *error);
    // Once it returns, the tap is not called any more.
    void close();
    bool isOpen() const { return m_device != 0; }

private:
    static void callback(void *self, unsigned char *stream, int bytes);

    unsigned m_device = 0;
    MixerTap *m_tap = nullptr;
};

} // namespace vellora
