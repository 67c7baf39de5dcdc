// Placeholder, filled in next.
#include <QTest>
class TestClassResultsWindow : public QObject { Q_OBJECT };
QTEST_MAIN(TestClassResultsWindow)
#include "TestClassResultsWindow.moc"
