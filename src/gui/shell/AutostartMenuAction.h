#pragma once

#include <QObject>
#include "core/common/ProgramVersion.h"
#include <functional>

class QAction;

namespace vellora {

class AutostartEntry;

// Menu "开机自动运行" / "取消开机自动运行": adds or removes the login entry and says so.
class AutostartMenuAction : public QObject {
    Q_OBJECT
public:
    // Shows a message box (title, text); tests pass a recorder.
    using MessageFunction = std::function<void(const QString &title, const QString &text)>;

    static inline const QString EnableCaption = QStringLiteral("开机自动运行");
    static inline const QString DisableCaption = QStringLiteral("取消开机自动运行");
    static inline const QString MessageTitle = programTitle() + QStringLiteral(" 提示");

    AutostartMenuAction(QAction *action, AutostartEntry &entry, MessageFunction message, QObject *parent = nullptr);

    // The caption by whether the entry exists.
    void refreshCaption();
    // The menu handler.
    void choose();

    // A question-icon message box.
    static void showMessageBox(const QString &title, const QString &text);

private:
    QAction *m_action;
    AutostartEntry &m_entry;
    MessageFunction m_message;
};

} // namespace vellora
