#include "common/Workspace.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>

#include <filesystem>

namespace velloran {
namespace {

// An environment variable set, or unset for a null value, while the object lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value)
        : name_(name), old_(qgetenv(name)), hadOld_(qEnvironmentVariableIsSet(name)) {
        value ? qputenv(name, value) : qunsetenv(name);
    }
    ~ScopedVariable() { hadOld_ ? qputenv(name_, old_) : qunsetenv(name_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    QByteArray old_;
    bool hadOld_;
};

struct Environment {
    const char* name;
    const char* dataHome; // XDG_DATA_HOME, nullptr for unset
    const char* home;
};

class UserDataDir : public ::testing::TestWithParam<Environment> {};

// The configurator finds its workspace through Qt, the command line without it: both must name the
// same folder.
TEST_P(UserDataDir, IsTheFolderQtNamesForTheConfigurator) {
    const ScopedVariable dataHome("XDG_DATA_HOME", GetParam().dataHome);
    const ScopedVariable home("HOME", GetParam().home);
    const QString testName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Velloran");
    const std::filesystem::path qtNamed =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdU16String();
    QCoreApplication::setApplicationName(testName);
    EXPECT_EQ(userDataDir(), qtNamed);
}

INSTANTIATE_TEST_SUITE_P(Environments, UserDataDir,
                         ::testing::Values(Environment{"DataHomeSet", "/srv/data", "/home/ann"},
                                           Environment{"DataHomeUnset", nullptr, "/home/ann"},
                                           Environment{"DataHomeEmpty", "", "/home/ann"}),
                         test::CaseName());

} // namespace
} // namespace velloran
