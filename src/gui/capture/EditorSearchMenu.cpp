/*
 * Builds a search submenu with one action per Item and a separate open-URL item on the given menu.
 * Each action reads the editor's selection only when it is triggered, not when the menu is built,
 * and emits it: with the item's service name for a search, or alone for the URL item.
 */
#include "gui/capture/EditorSearchMenu.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace vellora {

QList<EditorSearchMenu::Item> EditorSearchMenu::defaultItems()
{
    return {
        {QStringLiteral("百度搜索--选中文本"), QStringLiteral("百度")},
        {QStringLiteral("谷歌搜索--选中文本"), QStringLiteral("谷歌")},
        {QStringLiteral("谷歌翻译选中文本"), QStringLiteral("谷歌翻译")},
        {QStringLiteral("有道翻译选中文本"), QStringLiteral("有道翻译")},
    };
}

EditorSearchMenu::EditorSearchMenu(QMenu &menu, QPlainTextEdit &editor, const QList<Item> &items, QObject *parent)
    : QObject(parent), m_editor(editor)
{
    m_searchMenu = menu.addMenu(QStringLiteral("搜索翻译"));
    m_searchMenu->setObjectName(QStringLiteral("搜索翻译"));
    for (const Item &item : items) {
        QAction *action = m_searchMenu->addAction(item.caption);
        action->setObjectName(item.caption);
        // The lambda keeps its own copy of the service, because items may be the temporary list
        // from defaultItems(), which is gone once the constructor returns.
        const QString service = item.service;
        connect(action, &QAction::triggered, this, [this, service] { emit searchRequested(service, selectedText()); });
    }
    m_openUrl = menu.addAction(QStringLiteral("打开选中网址"));
    m_openUrl->setObjectName(QStringLiteral("打开选中网址"));
    connect(m_openUrl, &QAction::triggered, this, [this] { emit openUrlRequested(selectedText()); });
}

QString EditorSearchMenu::selectedText() const
{
    // QTextCursor::selectedText returns paragraph breaks as U+2029 rather than '\n', so both
    // Unicode separators are turned into line feeds before the text leaves this class.
    QString text = m_editor.textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

} // namespace vellora
