#pragma once

#include "core/library/ReadingListPorts.h"

class QWidget;

namespace vellora {

// The platform's standard dialogs for the reading list's commands.
class ReadingListDialogs final : public ListDialogs {
public:
    explicit ReadingListDialogs(QWidget *parent) : m_parent(parent) {}
    QStringList chooseFiles(const QString &initialFolder) override;
    QString chooseFolder() override;
    std::optional<QString> askCategoryName(const QString &initial) override;
    bool confirmCategoryDeletion() override;

private:
    QWidget *m_parent;
};

// Files opened, shown and removed through the desktop.
class DesktopFileShell final : public ListShell {
public:
    void openForEditing(const QString &path) override;
    void showInFolder(const QString &path) override;
    bool deleteFile(const QString &path) override;
};

} // namespace vellora
