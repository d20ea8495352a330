/*
 * Finds the text a web search looks up. search() asks the SelectionSource for the selection and
 * arms a single-shot give-up timer; whichever comes first, selectionArrived or the timer, ends the
 * wait through finish(). A non-empty selection replaces the kept text. The URL is built from the
 * kept text, so an empty answer searches the earlier text again; searchFor() takes its text
 * directly and never waits.
 */
#include "core/capture/SearchTextCapture.h"

#include "core/capture/SelectionSource.h"
#include "core/common/Timer.h"

namespace vellora {

SearchTextCapture::SearchTextCapture(SelectionSource &source, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_source(source), m_giveUp(timers.createTimer())
{
    m_giveUp->setSingleShot(true);
    // Fires only if no answer came; a later answer then finds m_waiting false and is dropped.
    m_giveUp->setCallback([this] {
        if (m_waiting)
            finish(QString());
    });
    connect(&m_source, &SelectionSource::selectionArrived, this, &SearchTextCapture::arrived);
}

SearchTextCapture::~SearchTextCapture() = default;

void SearchTextCapture::search(WebSearch service)
{
    if (m_waiting)
        return;
    m_waiting = true;
    m_service = service;
    m_giveUp->start(GiveUpMs);
    m_source.requestSelection();
}

void SearchTextCapture::arrived(const QString &text)
{
    if (!m_waiting)
        return;
    m_giveUp->stop();
    finish(text);
}

void SearchTextCapture::finish(const QString &text)
{
    m_waiting = false;
    // Nothing selected: the text found earlier is looked up again.
    if (!text.isEmpty())
        keep(text);
    emit openUrl(SearchLinks::urlFor(m_service, m_text));
}

void SearchTextCapture::searchFor(WebSearch service, const QString &text)
{
    if (!text.isEmpty())
        keep(text);
    emit openUrl(SearchLinks::urlFor(service, m_text));
}

void SearchTextCapture::clear()
{
    if (m_text.isEmpty())
        return;
    m_text.clear();
    emit searchTextChanged(false);
}

void SearchTextCapture::keep(const QString &text)
{
    const bool changed = m_text.isEmpty();
    m_text = text;
    if (changed)
        emit searchTextChanged(true);
}

} // namespace vellora
