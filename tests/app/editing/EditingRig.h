#pragma once

#include "app/BookmarkWiring.h"
#include "app/DocumentsWiring.h"
#include "app/EditingWiring.h"
#include "app/ReadingDocumentLink.h"
#include "core/shell/SettingsTable.h"
#include "fakes/gui/ReadingWindowRig.h"
#include "platform/opencc/OpenccConverter.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <memory>

namespace vellora::test {

// Documents, reading (fake engine) and the editor's tools and bookmarks on one offscreen
// window, the way the program joins them. Bookmark files are kept in dataDir, which
// outlives the rig, so a second rig over it is the program started again.
struct EditingRig : ReadingWindowRig {
    OpenccConverter converter;
    std::unique_ptr<DocumentsWiring> documents;
    std::unique_ptr<ReadingDocumentLink> link;
    std::unique_ptr<EditingWiring> editing;
    std::unique_ptr<BookmarkWiring> bookmarks;

    explicit EditingRig(const QString &dataDir)
    {
        documents = std::make_unique<DocumentsWiring>(window, settings, windowState, commands);
        link = std::make_unique<ReadingDocumentLink>(ui->controller(), documents->controller());
        const auto plainStyle = [this] {
            return settings.text(setting_keys::SkinName) == QStringLiteral("普通可调节边框窗口");
        };
        editing = std::make_unique<EditingWiring>(EditingWiring::Parts{
            window, settings, commands, documents->controller(), &converter, &ui->controller(), plainStyle});
        bookmarks = std::make_unique<BookmarkWiring>(
            BookmarkWiring::Parts{window, commands, documents->controller(), dataDir, ui.get(), plainStyle});
        editing->applyFormat();
    }
    QPlainTextEdit *editor() const { return window.editor(); }
    QString editorText() const { return window.editor()->toPlainText(); }
    void select(int start, int length)
    {
        QTextCursor cursor = editor()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        editor()->setTextCursor(cursor);
    }
    QString selectedText() const
    {
        return editor()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }
    // The item of the editor's menu "编辑" (or of its sub-menus) with that name.
    QAction *editMenuItem(const QString &name) const
    {
        for (QAction *action : window.editMenu()->findChildren<QAction *>()) {
            if (action->objectName() == name)
                return action;
        }
        return nullptr;
    }
};

} // namespace vellora::test
