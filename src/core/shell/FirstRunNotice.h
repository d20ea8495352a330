#pragma once

#include <QString>

namespace vellora {

// The notice put into the editor on the first start: nine short paragraphs on where
// the voices come from and how to add more.
QString firstRunNoticeText();

} // namespace vellora
