// Where the program folder is found, and where the settings the user changes are read from and
// saved to: the program folder while it can be written, else the user's configuration folder.
#include "form/program_paths.h"
#include "form/template_loading.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

namespace report {
namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

void WriteText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

constexpr uid_t kNobody = 65534;

// A program folder with Zolv.ini and Data/RMSPBA_A4.fr3 that any user may read, and a user's
// folder, inside `root`.
struct Folders {
  explicit Folders(const QString& root) : program(root + S("/program")), user(root + S("/home/.config/rosterpad")) {
    WriteText(program + S("/Zolv.ini"), "program");
    WriteText(program + S("/Data/RMSPBA_A4.fr3"), "program");
    QDir().mkpath(user);
    for (const QString& d : {root, root + S("/program"), root + S("/program/Data")}) chmod(QFile::encodeName(d), 0755);
    for (const QString& d : {root + S("/home"), root + S("/home/.config"), user}) chmod(QFile::encodeName(d), 0777);
  }
  QString program, user;
};

struct Case {
  const char* what;
  bool userCopy;          // the user already saved the setting once
  bool programWritable;   // the program folder belongs to the user
  bool readsUser, writesUser;
};

// Runs `check` as a user who owns the program folder or as one who does not. The tests run as
// root, who may write anywhere, or as an ordinary user; for a folder the user cannot write, root
// gives up its rights in a child process, an ordinary user takes the write permission away.
template <typename Check>
void AsUser(bool programWritable, const Folders& f, Check check) {
  if (programWritable) {
    check();
  } else if (geteuid() == 0) {
    EXPECT_EXIT(
        {
          if (setgid(kNobody) != 0 || setuid(kNobody) != 0) std::_Exit(2);
          std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "checked as the user nobody";
  } else {
    chmod(QFile::encodeName(f.program), 0555);
    chmod(QFile::encodeName(f.program + S("/Zolv.ini")), 0444);
    check();
    chmod(QFile::encodeName(f.program), 0755);
  }
}

TEST(ProgramPaths, SettingsAreReadAndSavedWhereTheUserCanKeepThem) {
  const Case cases[] = {
      {"own folder, no copy", false, true, false, false},
      {"read-only folder, no copy", false, false, false, true},
      {"own folder, earlier copy", true, true, true, true},
      {"read-only folder, earlier copy", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const Folders f(dir.path());
    if (c.userCopy) {
      WriteText(f.user + S("/Zolv.ini"), "user");
      WriteText(f.user + S("/Data/RMSPBA_A4.fr3"), "user");
      chmod(QFile::encodeName(f.user + S("/Data")), 0777);
      for (const QString& file : {S("/Zolv.ini"), S("/Data/RMSPBA_A4.fr3")}) chmod(QFile::encodeName(f.user + file), 0666);
    }
    const ProgramPaths paths = ProgramPaths::ForFolder(f.program, f.user);
    AsUser(c.programWritable, f, [&] {
      bool ok = true;
      for (const QString& name : {QStringLiteral("Zolv.ini"), QStringLiteral("Data/RMSPBA_A4.fr3")}) {
        const QString read = paths.SettingReadPath(name);
        const QString write = paths.SettingWritePath(name);
        const QString wantRead = (c.readsUser ? f.user : f.program) + S("/") + name;
        const QString wantWrite = (c.writesUser ? f.user : f.program) + S("/") + name;
        EXPECT_EQ(read, wantRead);
        EXPECT_EQ(write, wantWrite);
        // What is saved there is what is read next time.
        QFile out(write);
        const bool saved = out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write("saved") == 5;
        out.close();
        EXPECT_TRUE(saved) << write.toStdString();
        QFile in(paths.SettingReadPath(name));
        const bool readBack = in.open(QIODevice::ReadOnly) && in.readAll() == "saved";
        EXPECT_TRUE(readBack);
        ok = ok && read == wantRead && write == wantWrite && saved && readBack;
      }
      // A file the designer saves into the program's templates is the same setting.
      const QString designed = paths.SettingWritePathFor(f.program + S("/Data/RMSPBA_A4.fr3"));
      EXPECT_EQ(designed, paths.SettingWritePath(QStringLiteral("Data/RMSPBA_A4.fr3")));
      const QString elsewhere = f.user + S("/../elsewhere.fr3");
      EXPECT_EQ(paths.SettingWritePathFor(elsewhere), elsewhere);
      return ok && designed == paths.SettingWritePath(QStringLiteral("Data/RMSPBA_A4.fr3")) &&
             paths.SettingWritePathFor(elsewhere) == elsewhere;
    });
  }
}

TEST(ProgramPaths, WithoutAUserFolderSettingsStayInTheProgramFolder) {
  QTemporaryDir dir;
  const Folders f(dir.path());
  const ProgramPaths paths = ProgramPaths::ForFolder(f.program);
  EXPECT_TRUE(paths.UserPath.isEmpty());
  EXPECT_EQ(paths.SettingReadPath(QStringLiteral("Zolv.ini")), f.program + S("/Zolv.ini"));
  EXPECT_EQ(paths.SettingWritePath(QStringLiteral("Zolv.ini")), f.program + S("/Zolv.ini"));
  EXPECT_EQ(paths.DataPath, f.program + S("/Data/"));
}

TEST(ProgramPaths, RunningProgramFolderIsTheRealOneAndTheUserFolderFollowsXdgConfigHome) {
  QTemporaryDir dir;
  const QByteArray old = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
  const ProgramPaths paths = ProgramPaths::ForRunningProgram();
  if (old.isNull()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", old);
  EXPECT_EQ(paths.UserPath, dir.path() + S("/rosterpad/"));
  const QString real = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
  EXPECT_EQ(paths.ExePath, QFileInfo(real).absolutePath() + S("/"));
}

TEST(ProgramPaths, TheMainWindowsTemplatesComeFromTheUsersCopyFirst) {
  QTemporaryDir dir;
  const Folders f(dir.path());
  const QString templates = QStringLiteral(ROSTERPAD_SOURCE_DIR "/templates/");
  for (const QString& folder : {f.program, f.user}) QDir().mkpath(folder + S("/Data"));
  QFile::remove(f.program + S("/Data/RMSPBA_A4.fr3"));
  ASSERT_TRUE(QFile::copy(templates + S("RMSPBA_A4.fr3"), f.program + S("/Data/RMSPBA_A4.fr3")));
  // The user's front page: the back page's template saved under the front page's name.
  ASSERT_TRUE(QFile::copy(templates + S("RMSPBB_A4.fr3"), f.user + S("/Data/RMSPBA_A4.fr3")));
  const struct {
    const char* what;
    TemplateSource source;
    bool userCopy;
  } cases[] = {
      {"program with a user folder", ProgramPaths::ForFolder(f.program, f.user), true},
      {"program without one", ProgramPaths::ForFolder(f.program), false},
      {"an explicit folder", f.program + S("/Data/"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TemplateState state;
    Report front;
    LoadTemplate(state, front, ViewMode::Front, Paper::A4, c.source);
    EXPECT_EQ(front.FindObject(S("MemoAGE")) == nullptr, c.userCopy) << "the front page's age memo";
  }
}

}  // namespace
}  // namespace report
