#pragma once

#include "core/capture/CapturePorts.h"
#include "fakes/FakeCaptureDevices.h"

#include <QStringList>

namespace vellora::test {

// An editor whose caret is always at the end, and a reading that only counts.
class FakeCaptureHost final : public CaptureHost {
public:
    QString editor;
    bool reading = false;
    bool paused = false;
    int starts = 0;
    int pauses = 0;
    int newDocuments = 0;
    int prepared = 0;
    // What was read, one entry per start.
    QStringList readTexts;

    bool readingInProgress() const override { return reading; }
    void startReading() override
    {
        ++starts;
        reading = true;
        readTexts << editor;
    }
    void togglePause() override
    {
        ++pauses;
        paused = !paused;
    }
    void newDocument() override
    {
        ++newDocuments;
        editor.clear();
        reading = false;
        paused = false;
    }
    void insertAtCaret(const QString &text) override { editor += text; }
    QString editorText() const override { return editor; }
    void prepareCapturedReading() override { ++prepared; }
};

} // namespace vellora::test
