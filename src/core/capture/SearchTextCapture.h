#pragma once

#include "core/capture/SearchLinks.h"

#include <QObject>
#include <QString>

#include <memory>

namespace vellora {

class SelectionSource;
class Timer;
class TimerFactory;

// The text the floating icon's search buttons look up: the selection when there is one,
// else the text found earlier. The return button's "*" is red while a text is kept.
class SearchTextCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int GiveUpMs = 1100;

    SearchTextCapture(SelectionSource &source, TimerFactory &timers, QObject *parent = nullptr);
    ~SearchTextCapture() override;

    // Takes the selection, then asks for the search. Ignored while one is waiting.
    void search(WebSearch service);
    // "粘贴并搜索"/"粘贴并翻译": the clipboard's text is searched at once.
    void searchFor(WebSearch service, const QString &text);
    // The return button's right click.
    void clear();
    const QString &searchText() const { return m_text; }

signals:
    void searchTextChanged(bool kept);
    // The page to open in the web browser.
    void openUrl(const QUrl &url);

private:
    void arrived(const QString &text);
    void finish(const QString &text);
    void keep(const QString &text);

    SelectionSource &m_source;
    std::unique_ptr<Timer> m_giveUp;
    bool m_waiting = false;
    WebSearch m_service = WebSearch::Baidu;
    QString m_text;
};

} // namespace vellora
