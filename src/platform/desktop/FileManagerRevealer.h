#pragma once

#include "core/soundfile/OutputRevealer.h"

namespace vellora {

// Asks the desktop's file manager (org.freedesktop.FileManager1.ShowItems on the
// session bus) to show the file selected; without such a file manager, or for a path
// that does not exist, the folder is opened with the desktop's default handler.
class FileManagerRevealer final : public OutputRevealer {
public:
    void reveal(const QString &path) override;
};

} // namespace vellora
