#pragma once

#include <memory>

namespace vellora {

class MainWindow;
class Mp3SizeModel;
class Mp3SizePanel;
class Settings;

// Puts the MP3 size choice ("生成mp3文件大小：") on the settings page.
class Mp3SizeWiring {
public:
    Mp3SizeWiring(MainWindow &window, Settings &settings);
    ~Mp3SizeWiring();

    Mp3SizeModel &model() { return *m_model; }
    Mp3SizePanel *panel() const { return m_panel; }

    // Start-up: the stored choice shown again (a preset rewrites the stored options).
    void applySettings();

private:
    std::unique_ptr<Mp3SizeModel> m_model;
    Mp3SizePanel *m_panel = nullptr; // owned by the settings page
};

} // namespace vellora
