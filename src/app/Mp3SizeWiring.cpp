/*
 * Makes the MP3 size model from the settings and adds its panel to the settings page;
 * applySettings reloads the stored choice into the model.
 */
#include "app/Mp3SizeWiring.h"

#include "core/soundfile/Mp3SizeModel.h"
#include "gui/shell/MainWindow.h"
#include "gui/soundfile/Mp3SizePanel.h"

#include <QVBoxLayout>

namespace vellora {

Mp3SizeWiring::Mp3SizeWiring(MainWindow &window, Settings &settings)
    : m_model(std::make_unique<Mp3SizeModel>(settings))
{
    m_panel = new Mp3SizePanel(*m_model);
    window.pageLayout(MainWindow::SettingsPage)->addWidget(m_panel);
}

Mp3SizeWiring::~Mp3SizeWiring() = default;

void Mp3SizeWiring::applySettings()
{
    m_model->load();
}

} // namespace vellora
