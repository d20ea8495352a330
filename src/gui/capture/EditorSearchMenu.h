#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace vellora {

// Adds the submenu "搜索翻译" and the item "打开选中网址" to an editor's menu;
// each tells what to look up with the editor's selection at the moment it is
// chosen.
class EditorSearchMenu : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString caption; // the menu item
        QString service; // what searchRequested names
    };
    // Baidu and Google search, Google and Youdao translation.
    static QList<Item> defaultItems();

    EditorSearchMenu(QMenu &menu, QPlainTextEdit &editor, const QList<Item> &items = defaultItems(),
                     QObject *parent = nullptr);

    QMenu *searchMenu() const { return m_searchMenu; }
    QAction *openUrlAction() const { return m_openUrl; }

    // The editor's selection with its paragraph breaks as line feeds.
    QString selectedText() const;

signals:
    void searchRequested(const QString &service, const QString &text);
    // The selection as it stands ("" with nothing selected); the receiver decides
    // whether it is an address worth opening.
    void openUrlRequested(const QString &text);

private:
    QPlainTextEdit &m_editor;
    QMenu *m_searchMenu = nullptr;
    QAction *m_openUrl = nullptr;
};

} // namespace vellora
