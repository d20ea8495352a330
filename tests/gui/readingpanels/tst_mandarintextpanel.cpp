/*
 * Checks that the panel's single check box drives MandarinTextSwitch. With fresh defaults the box
 * starts on. A click writes the choice to settings and switches Mandarin preparation on both fake
 * speech engines together, and start-up follows a stored choice. Each test builds a Fixture whose
 * constructor shows the panel before calling startUp, so the box shows what the model read at
 * start-up.
 */
#include "core/reading/mandarin/MandarinTextSwitch.h"
#include "fakes/FakeClock.h"
#include "fakes/FakeSpeechEngine.h"
#include "fakes/FindControl.h"
#include "fakes/FreshDataDefaults.h"
#include "fakes/TestDataDir.h"
#include "gui/reading/MandarinTextPanel.h"

#include <QCheckBox>
#include <QTest>

using namespace vellora;
using namespace vellora::test;

namespace {

struct Fixture : TestDataDir {
    FakeClock clock;
    FakeSpeechEngine main{clock};
    FakeSpeechEngine second{clock};
    // The model gets both engines, so one setting governs both. Members are built in declaration
    // order, so the clock and engines exist before the model and panel refer to them.
    MandarinTextSwitch model{settings, main, second};
    MandarinTextPanel panel{model};

    // stored holds key/value pairs that are set in memory after the defaults, so they override the
    // defaults before startUp runs.
    explicit Fixture(const QList<QPair<QString, QString>> &stored = {})
    {
        setDefaultSettings(settings);
        for (const auto &[key, value] : stored)
            settings.setInMemory(key, value);
        panel.show();
        model.startUp();
    }
    QCheckBox *box() const { return findControl<QCheckBox>(panel, "选择框规范数字和多音字"); }
};

} // namespace

class TestMandarinTextPanel : public QObject {
    Q_OBJECT
private slots:
    void onByDefaultForBothEngines();
    void clickStoresAndSwitchesBothEngines();
    void startUpFollowsTheStoredChoice();
};

void TestMandarinTextPanel::onByDefaultForBothEngines()
{
    Fixture f;
    QVERIFY(f.box()->isChecked());
    QCOMPARE(f.box()->text(), QStringLiteral("朗读时规范数字和多音字"));
    QVERIFY(f.main.preparesMandarin());
    QVERIFY(f.second.preparesMandarin());
}

void TestMandarinTextPanel::clickStoresAndSwitchesBothEngines()
{
    Fixture f;
    QTest::mouseClick(f.box(), Qt::LeftButton, {}, QPoint(5, f.box()->height() / 2));
    QVERIFY(!f.box()->isChecked());
    // The flag is stored as 假 when the box is off and as 真 when it is on, as the second click
    // shows.
    QCOMPARE(f.settings.text(keys::PrepareMandarinText), QStringLiteral("假"));
    QVERIFY(!f.main.preparesMandarin());
    QVERIFY(!f.second.preparesMandarin());

    QTest::mouseClick(f.box(), Qt::LeftButton, {}, QPoint(5, f.box()->height() / 2));
    QVERIFY(f.box()->isChecked());
    QCOMPARE(f.settings.text(keys::PrepareMandarinText), QStringLiteral("真"));
    QVERIFY(f.main.preparesMandarin());
    QVERIFY(f.second.preparesMandarin());
}

void TestMandarinTextPanel::startUpFollowsTheStoredChoice()
{
    // Storing 假 before startUp leaves the box and both engines off without any click.
    Fixture f({{keys::PrepareMandarinText.toString(), QStringLiteral("假")}});
    QVERIFY(!f.box()->isChecked());
    QVERIFY(!f.main.preparesMandarin());
    QVERIFY(!f.second.preparesMandarin());
}

QTEST_MAIN(TestMandarinTextPanel)
#include "tst_mandarintextpanel.moc"
