#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QMenu;
class QTreeWidget;

namespace vellora {

class BatchList;
class GenerationWindowModel;

// The dialogs and the desktop's opener that the batch list uses; tests replace them.
class BatchFileDialogs {
public:
    virtual ~BatchFileDialogs() = default;
    // "请选择文件(可多选)", txt files, several at once; empty when cancelled.
    virtual QStringList chooseTextFiles(QWidget *parent, const QString &folder) = 0;
    // The output folder; empty when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &current) = 0;
    // The file with the desktop's default opener.
    virtual void open(const QString &path) = 0;
};

class DesktopBatchFileDialogs final : public BatchFileDialogs {
public:
    QStringList chooseTextFiles(QWidget *parent, const QString &folder) override;
    QString chooseFolder(QWidget *parent, const QString &current) override;
    void open(const QString &path) override;
};

// The batch part of the generation window: the list of files (超级列表框1, rows
// reordered by dragging, files dropped on it), its keys and menu, and the output
// folder (编辑框2 with 按钮浏览). Shows the list and forwards what the user does.
class BatchListPanel : public QWidget {
    Q_OBJECT
public:
    BatchListPanel(GenerationWindowModel &model, BatchList &list, BatchFileDialogs &dialogs, QWidget *parent = nullptr);

    QMenu *menu() const { return m_menu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showList();
    void addFromDialog();
    void addPaths(const QStringList &paths);
    void openSelected();

    GenerationWindowModel &m_model;
    BatchList &m_list;
    BatchFileDialogs &m_dialogs;
    QTreeWidget *m_view;
    QLineEdit *m_folder;
    QMenu *m_menu;
};

} // namespace vellora
