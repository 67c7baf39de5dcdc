// Placeholder, filled in next.
#include <QTest>
class TestClassroomServer : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestClassroomServer)
#include "TestClassroomServer.moc"
