#pragma once

#include "core/library/ReadOrder.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vellora {

class ReadingListController;
class Settings;
class Timer;
class TimerFactory;

// What the reading order asks of the reading control. The default reads nothing.
class OrderReading {
public:
    virtual ~OrderReading() = default;
    // The mode box shows "朗读": only then does a finished document lead on.
    virtual bool plainModeChosen() const { return true; }
    // Puts the mode box on "朗读" with its own repeat count.
    virtual void choosePlainMode() {}
    // Role reading is shown: a document is loaded but not started.
    virtual bool roleReading() const { return false; }
    virtual void startReading() {}
    virtual void setProgressValue(int) {}
};

// A timed plan that waits for the end of reading and decides what follows instead of the
// reading order. The default waits for nothing.
class ReadingEndTask {
public:
    virtual ~ReadingEndTask() = default;
    virtual bool decidesEnd() const { return false; }
    // The document was read to its end while decidesEnd().
    virtual void readingEnded() {}
};

// The reading order: what follows a finished document, the next and previous article
// of the list, reading the list from the top, and the document reopened at start-up.
class ReadingOrderController : public QObject {
    Q_OBJECT
public:
    static constexpr int StartDelayMs = 100;

    ReadingOrderController(ReadingListController &list, Settings &settings, TimerFactory &timers,
                           QObject *parent = nullptr);
    ~ReadingOrderController() override;

    void setReading(OrderReading &reading) { m_reading = &reading; }
    void setEndTask(ReadingEndTask *task) { m_endTask = task ? task : &m_noEndTask; }

    // The stored order, at start-up.
    void applySettings();
    ReadOrder order() const { return m_order; }
    // A menu choice: the order is shown and stored at once.
    void setOrder(ReadOrder order);
    // The order a temporary switch to "按顺序朗读" put aside, if any.
    std::optional<ReadOrder> savedOrder() const { return m_saved; }

    // Double click, Enter, "载入文件并朗读": load the selected entry, then read it in
    // mode "朗读" once the window has shown it.
    void loadSelectedEntryAndRead();
    void nextArticle();
    void previousArticle();
    // The reading control finished a document.
    void endOfDocument();
    // A timed task reads the whole list: from the first entry on, in order.
    void readListFromTop();
    // The order becomes "按顺序朗读"; another order is put aside (savedOrder) and comes
    // back once the last document has been read in order.
    void readInSequence();

    // Start-up: the document open at the last exit, at its stored page and position.
    void reopenLastDocument();
    // Exit: the open document's row in the shown category, or -1.
    void storeOpenDocumentRow();

    bool reopensLastDocument() const;
    void setReopensLastDocument(bool on); // "自动打开上次未读完的文件"

    bool startPending() const;

signals:
    void orderChanged(ReadOrder order);

private:
    void startIfPlain();

    ReadingListController &m_list;
    Settings &m_settings;
    OrderReading m_noReading;
    OrderReading *m_reading = &m_noReading;
    ReadingEndTask m_noEndTask;
    ReadingEndTask *m_endTask = &m_noEndTask;
    std::unique_ptr<Timer> m_startTimer; // 时钟1
    ReadOrder m_order = ReadOrder::Manual;
    std::optional<ReadOrder> m_saved;
};

} // namespace vellora
