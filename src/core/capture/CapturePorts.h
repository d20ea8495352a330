#pragma once

#include <QString>

namespace vellora {

// What a capture asks of the reading and the editor. The default is "no editor, no
// reading": a capture then changes nothing. The program puts the real one in (src/app).
class CaptureHost {
public:
    virtual ~CaptureHost() = default;
    // A run is going on, paused included.
    virtual bool readingInProgress() const { return false; }
    virtual void startReading() {}
    virtual void togglePause() {}
    // A new, empty document ("关闭当前文件").
    virtual void newDocument() {}
    // Puts text at the editor's caret and the caret after it.
    virtual void insertAtCaret(const QString &) {}
    virtual QString editorText() const { return {}; }
    // Before a captured text is read: normal reading (tab 0) and the first reading mode
    // with the default repeat count; the earlier mode comes back when reading stops.
    virtual void prepareCapturedReading() {}
};

} // namespace vellora
