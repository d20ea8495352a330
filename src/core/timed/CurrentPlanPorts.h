#pragma once

namespace vellora {

// What the timed plan asks of the reading and of the reading list. The default reads
// nothing and has a list of one document.
class PlanReading {
public:
    virtual ~PlanReading() = default;
    // A run is going on, paused included.
    virtual bool isReading() const { return false; }
    // Reads the editor text.
    virtual void startReading() {}
    virtual void stopReading() {}
    // Reads the whole reading list from its first entry, in order.
    virtual void readListFromTop() {}
    // Loads and reads the entry after the selected one.
    virtual void nextArticle() {}
    // The mode box shows "朗读".
    virtual bool plainModeChosen() const { return true; }
    // The selected document is the last of the reading list.
    virtual bool isLastDocument() const { return true; }
    // The reading order becomes "按顺序朗读"; any other order is kept aside to come back.
    virtual void readInSequence() {}
};

// What the timed plan asks of the main window. The default shows nothing.
class PlanWindow {
public:
    virtual ~PlanWindow() = default;
    // The main tab control goes to the "定时" tab.
    virtual void showTimedPage() {}
    // The main window comes forward, shown and raised, whatever state it was in.
    virtual void bringForward() {}
};

} // namespace vellora
