#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace vellora {

// What the documents need of reading, the reading list, role reading and the settings.
// The program wires them; each one left empty does nothing (or answers false/0/"").
struct DocumentHooks {
    // Reading control.
    std::function<bool()> isReading;
    std::function<void()> stopReading;
    // The automatic page turn showed the next page: reading goes on there or ends.
    std::function<void()> pageTurned;
    std::function<void()> unhighlightSentence;
    std::function<void()> resetReadingBookkeeping;

    // Reading position (the progress bar).
    std::function<void()> resetProgress;   // maximum := editor length, value := 0
    std::function<void()> checkTextLength; // re-measure, keeping the value
    std::function<int()> progressValue;
    std::function<void(int)> setProgressValue;
    std::function<void()> followReading;
    std::function<void()> clearPendingRestarts;

    // Reading list.
    std::function<void(const QString &path)> selectListEntry; // find or append, then select
    std::function<void()> readSelectedRecord;                  // into the current document
    std::function<void()> saveReadingList;

    // Role reading.
    std::function<bool()> roleTabShown;
    std::function<bool()> autoSaveRoleHeader; // "自动保存角色语音库信息"
    std::function<QByteArray()> buildRoleTable;
    std::function<void(const QByteArray &header)> applyRoleHeader;

    // Settings: the remembered folder "初始目录".
    std::function<QString()> rememberedFolder;
    std::function<void(const QString &folder)> setRememberedFolder;
};

// Calls a hook when it is wired.
template <typename Hook, typename... Args>
auto callHook(const Hook &hook, Args &&...args)
{
    using Result = decltype(hook(std::forward<Args>(args)...));
    if (!hook)
        return Result();
    return hook(std::forward<Args>(args)...);
}

} // namespace vellora
