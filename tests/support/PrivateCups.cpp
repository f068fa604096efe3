/*
 * Runs a throwaway CUPS scheduler in a scratch folder, and collects what is printed through it.
 * Start writes the configuration, points this process's environment at the socket, launches cupsd
 * and adds the queue; the wait methods then poll job states and the cups-pdf log until a PDF can
 * be taken. The queue's name and the log's starting point tie the log to this run, so they are set
 * before anything prints and cleared only after the clean-up has used them. SharedCups keeps one
 * instance for the whole test program and ends it through a GoogleTest environment.
 */
#include "tests/support/PrivateCups.h"

#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <cups/cups.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBackend = "/usr/lib/cups/backend/cups-pdf";
const QString kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
const QString kPdfSettings = "/etc/cups/cups-pdf.conf";
// A job user the system does not know: cups-pdf then writes into its anonymous
// folder rather than into a user's home.
const char *const kJobUser = "kalvero-print-test";

// Searches these folders only, so the result does not depend on PATH; empty when the tool is in
// none of them.
QString Tool(const QString &name) {
  return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/bin"});
}

// Where cups-pdf keeps its logs: its "Log" setting, /var/log/cups by default.
QString PdfLogFolder() {
  QFile file(kPdfSettings);
  if (file.open(QIODevice::ReadOnly)) {
    QTextStream in(&file);
    while (!in.atEnd()) {
      const QString line = in.readLine().trimmed();
      // Both prefixes are four characters long, hence mid(4). The separator is part of the match
      // so that a longer key beginning with "Log" is not taken for this one.
      if (line.startsWith("Log ") || line.startsWith("Log\t")) return line.mid(4).trimmed();
    }
  }
  return "/var/log/cups";
}

bool WriteText(const QString &path, const QString &text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// How often the scheduler and the printer's files are looked at while a test waits.
constexpr std::chrono::milliseconds kLookEvery(20);

// A PDF is whole once its last line, "%%EOF", has been written.
bool PdfWhole(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 8) return false;
  // Eight bytes hold the five of the marker and up to three of line ending after it.
  file.seek(file.size() - 8);
  return file.readAll().contains("%%EOF");
}

} // namespace

TPrivateCups::TPrivateCups() = default;

TPrivateCups::~TPrivateCups() { Stop(); }

// The first obstacle found is the one reported. Start uses the lp group entry without asking for
// it again, so the group check has to stay ahead of it.
QString TPrivateCups::Unavailable() {
  if (geteuid() != 0)
    return "printing through CUPS needs root: the PDF printer's backend runs only under a scheduler started as root";
  if (Tool("cupsd").isEmpty()) return "cupsd is missing (package cups)";
  if (Tool("lpadmin").isEmpty() || Tool("lpstat").isEmpty()) return "lpadmin or lpstat is missing (package cups-client)";
  if (!QFileInfo::exists(kBackend) || !QFileInfo::exists(kPpd))
    return "the PDF printer is missing (package printer-driver-cups-pdf)";
  if (Tool("pdftotext").isEmpty()) return "pdftotext is missing (package poppler-utils)";
  if (!getgrnam("lp")) return "the system has no group lp for the scheduler";
  if (getpwnam(kJobUser)) return QString("a user %1 exists, whose PDFs would go to its home").arg(kJobUser);
  return {};
}

bool TPrivateCups::Running() const { return scheduler_ && scheduler_->state() == QProcess::Running; }

// Built from queue_, so it names this run's log only between Start setting the name and Stop
// clearing it.
QString TPrivateCups::PdfLogPath() const { return PdfLogFolder() + "/cups-pdf-" + queue_ + "_log"; }

// Both output channels are merged, so that a failure's text holds whatever the tool said. On
// success error keeps its earlier value; output is filled in either case.
bool TPrivateCups::Run(const QString &program, const QStringList &arguments, QString &error, QString *output) const {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(Tool(program), arguments);
  const bool finished = process.waitForFinished(20000);
  const QString said = QString::fromLocal8Bit(process.readAll()).trimmed();
  if (output) *output = said;
  if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    error = program + " " + arguments.join(' ') + ": " + said;
    return false;
  }
  return true;
}

// lpstat ends with 0 whether or not the scheduler listens yet; only its words tell.
bool TPrivateCups::SchedulerAnswers(QString &error) const {
  QString said;
  if (!Run("lpstat", {"-r"}, error, &said)) return false;
  if (said == "scheduler is running") return true;
  error = "lpstat -r: " + said;
  return false;
}

bool TPrivateCups::Start(QString &error) {
  error = Unavailable();
  if (!error.isEmpty()) return false;
  // An earlier run is cleaned up while its queue name and log position are still known; the lines
  // below overwrite them.
  Stop();

  // The socket's path must stay short; a long temporary folder is not taken.
  const QString base = QDir::tempPath().size() <= 60 ? QDir::tempPath() : QStringLiteral("/tmp");
  // A Unix socket path on Linux has room for 108 bytes. A base of 60 characters, 20 for this
  // folder and 10 for "/cups.sock" come to 90.
  folder_ = std::make_unique<QTemporaryDir>(base + "/kalvero-cups-XXXXXX");
  if (!folder_->isValid()) {
    error = "no scratch folder: " + folder_->errorString();
    return false;
  }
  const QString dir = folder_->path();
  // The scheduler's filters run as lp and must read the folder and write its TempDir.
  chmod(QFile::encodeName(dir).constData(), 0755);
  QDir(dir).mkpath("log");
  QDir(dir).mkpath("tmp");
  const QByteArray tmp = QFile::encodeName(dir + "/tmp");
  if (chown(tmp.constData(), 0, getgrnam("lp")->gr_gid) != 0 || chmod(tmp.constData(), 01770) != 0) {
    error = "cannot hand the scheduler's TempDir to lp";
    return false;
  }
  const QString socket = dir + "/cups.sock";
  // Two settings matter to WaitForJob: PreserveJobFiles keeps the spooled document for it to copy,
  // and "ErrorPolicy abort-job" makes a failed job end rather than be retried or stop the queue.
  const bool written =
      WriteText(dir + "/cupsd.conf", "Listen " + socket +
                                         "\nBrowsing No\nWebInterface No\nIdleExitTimeout 0\nLogLevel info\n"
                                         "ErrorPolicy abort-job\nPreserveJobFiles Yes\n"
                                         "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                         "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                         "</Policy>\n") &&
      WriteText(dir + "/cups-files.conf",
                "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir + "/tmp\nCacheDir " + dir +
                    "/cache\nStateDir " + dir + "/state\nPrintcap " + dir + "/printcap\nAccessLog " + dir +
                    "/log/access_log\nErrorLog " + dir + "/log/error_log\nPageLog " + dir +
                    "/log/page_log\nUser lp\nGroup lp\n");
  // Job numbers of this scheduler alone: cups-pdf names its PDFs by the job's title and
  // number, and schedulers of test programs running side by side would share both.
  firstJob_ = int(getpid() % 20000000) * 100 + 1;
  // Process 1234 starts at job 123401 and process 1235 at 123501, so each has a hundred numbers
  // before the next one's begin. The modulus keeps the highest start at 1999999901, which fits an
  // int. The scheduler reads NextJobId when it starts, so the file must be there before
  // StartScheduler.
  QDir(dir).mkpath("cache");
  const bool seeded = WriteText(dir + "/cache/job.cache", QString("NextJobId %1\n").arg(firstJob_));
  if (!written || !seeded) {
    error = "cannot write the scheduler's configuration in " + dir;
    return false;
  }

  // A queue name of this process alone: cups-pdf names its log after the queue.
  queue_ = QString("KalveroTest%1").arg(getpid());
  // Process numbers are reused, so a log of this name may already exist. What it holds now is not
  // this run's: reading starts at its present end, and Stop then leaves the file in place.
  pdfLogExisted_ = QFileInfo::exists(PdfLogPath());
  pdfLogStart_ = pdfLogExisted_ ? QFileInfo(PdfLogPath()).size() : 0;

  // Set before the scheduler starts, because lpstat and lpadmin inherit this environment and find
  // the socket through it.
  qputenv("CUPS_SERVER", QFile::encodeName(socket));
  qputenv("CUPS_USER", kJobUser);
  // Either variable would override the scheduler's default queue.
  qunsetenv("PRINTER");
  qunsetenv("LPDEST");

  if (!StartScheduler(error) || !AddQueue(error)) {
    Stop();
    return false;
  }
  return true;
}

// Shared by the first start and by restarts; it needs folder_ with the configuration files already
// written.
bool TPrivateCups::StartScheduler(QString &error) {
  const QString dir = folder_->path();
  scheduler_ = std::make_unique<QProcess>();
  // Append keeps the output of earlier starts when the scheduler is restarted.
  scheduler_->setStandardOutputFile(dir + "/log/cupsd.out", QIODevice::Append);
  scheduler_->setStandardErrorFile(dir + "/log/cupsd.out", QIODevice::Append);
  // A test program that dies takes its scheduler with it.
  scheduler_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // With -f cupsd stays in the foreground, so the child process is the scheduler itself and
  // Running and StopScheduler act on the right one.
  scheduler_->start(Tool("cupsd"), {"-f", "-c", dir + "/cupsd.conf", "-s", dir + "/cups-files.conf"});
  if (!scheduler_->waitForStarted(5000)) {
    error = "cupsd did not start: " + scheduler_->errorString();
    return false;
  }
  QString notYet;
  // The wait also ends when the process dies, so that a crash is reported without waiting out the
  // ten seconds. That is why Running is asked once more after it.
  if (!WaitUntil([&] { return !Running() || SchedulerAnswers(notYet); }, std::chrono::seconds(10), kLookEvery) ||
      !Running()) {
    QFile out(dir + "/log/cupsd.out");
    out.open(QIODevice::ReadOnly);
    error = "the scheduler did not come up: " + notYet + " " + QString::fromLocal8Bit(out.readAll());
    return false;
  }
  return true;
}

// Asks politely first and kills after five seconds. The folder and queue name stay, which is what
// lets RestartScheduler bring the same scheduler back.
void TPrivateCups::StopScheduler() {
  if (!scheduler_) return;
  scheduler_->terminate();
  if (!scheduler_->waitForFinished(5000)) {
    scheduler_->kill();
    scheduler_->waitForFinished(2000);
  }
  scheduler_.reset();
}

bool TPrivateCups::RestartScheduler(QString &error) {
  if (Running()) return true;
  if (!folder_) {
    error = "the scheduler was never started";
    return false;
  }
  return StartScheduler(error);
}

// lpadmin -p changes a queue that exists and creates one that does not, so this works without
// knowing what the test broke. The scheduler comes first, since lpadmin needs it to answer.
bool TPrivateCups::Restore(QString &error) { return RestartScheduler(error) && AddQueue(error); }

// With -E the queue is enabled and takes jobs, whatever it was before.
bool TPrivateCups::AddQueue(QString &error) {
  return Run("lpadmin", {"-p", queue_, "-E", "-v", "cups-pdf:/", "-P", kPpd, "-o", "pdftops-renderer-default=pdftocairo"},
             error) &&
         Run("lpadmin", {"-d", queue_}, error);
}

bool TPrivateCups::RemoveQueue(QString &error) { return Run("lpadmin", {"-x", queue_}, error); }

bool TPrivateCups::SetAccepting(bool accepting, QString &error) {
  return Run(accepting ? "cupsaccept" : "cupsreject", {queue_}, error);
}

// The PDF cups-pdf made of the job, as its log names it; empty before it names one.
QString TPrivateCups::JobPdf(int jobId) const {
  QFile log(PdfLogPath());
  if (!log.open(QIODevice::ReadOnly)) return {};
  log.seek(pdfLogStart_);
  static const QRegularExpression created("output filename created: (.*)$");
  // The whole ending is compared, so job 12 matches "job_12.pdf" but not "job_112.pdf". When
  // several lines match, the last one wins.
  const QString name = QString("job_%1.pdf").arg(jobId);
  QString made;
  QTextStream in(&log);
  while (!in.atEnd()) {
    const QRegularExpressionMatch m = created.match(in.readLine().trimmed());
    if (m.hasMatch() && m.captured(1).endsWith(name)) made = m.captured(1);
  }
  return made;
}

int TPrivateCups::LastJobId() {
  const QList<int> jobs = JobsAfter(0);
  // With a first job of 123401 and none taken yet this gives 123400, so a later JobsAfter with
  // that number still finds the first job.
  return jobs.isEmpty() ? firstJob_ - 1 : jobs.last();
}

QList<int> TPrivateCups::JobsAfter(int after) {
  QList<int> ids;
  cups_job_t *jobs = nullptr;
  // Ended jobs are asked for too, or a job that finished quickly would be missed. A failed request
  // gives a count below one, which leaves the list empty and nothing to free.
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
  for (int i = 0; i < count; ++i)
    if (jobs[i].id > after) ids << jobs[i].id;
  if (count > 0) cupsFreeJobs(count, jobs);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Completed and PdfPath are separate answers: a job the scheduler completed can still come back
// without a PDF, with the reason in Outcome. Both waits draw on the same limitMs.
TPrintedJob TPrivateCups::WaitForJob(int id, int limitMs) {
  TPrintedJob job;
  job.Id = id;
  if (!Running()) {
    job.Outcome = "the scheduler is not running";
    return job;
  }
  // The job's own state, as the scheduler reports it.
  ipp_jstate_t state = IPP_JSTATE_PENDING;
  const auto ended = [&] {
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
      if (jobs[i].id == id) state = jobs[i].state;
    if (count > 0) cupsFreeJobs(count, jobs);
    // IPP orders the states pending 3, held 4, processing 5, stopped 6, canceled 7, aborted 8 and
    // completed 9. The comparison therefore also ends the wait for a stopped job. A job missing
    // from the list keeps its last known state.
    return state >= IPP_JSTATE_STOPPED;
  };
  QElapsedTimer waited;
  waited.start();
  if (!WaitUntil(ended, std::chrono::milliseconds(limitMs), kLookEvery)) {
    job.Outcome = QString("job %1 did not end within %2 ms (state %3)").arg(id).arg(limitMs).arg(int(state));
    return job;
  }
  if (state != IPP_JSTATE_COMPLETED) {
    job.Outcome = QString("job %1 ended in state %2").arg(id).arg(int(state));
    return job;
  }
  job.Completed = true;
  job.Outcome = "completed";
  // The scheduler keeps the document it was given.
  const QString document = folder_->filePath(QString("spool/d%1-001").arg(id, 5, 10, QChar('0')));
  // The spool name pads the number to at least five digits: job 42 is d00042-001 and job 123401 is
  // d123401-001.
  const QString keptDocument = folder_->filePath(QString("job-%1-document.pdf").arg(id));
  if (QFile::copy(document, keptDocument)) job.DocumentPath = keptDocument;
  // The printer's PDF: named in its log, and whole.
  QString made;
  // If the job took 12000 of 30000 ms, the PDF gets the remaining 18000; the result does not go
  // below zero.
  const int left = std::max(0, limitMs - int(waited.elapsed()));
  if (!WaitUntil([&] { return !(made = JobPdf(id)).isEmpty() && PdfWhole(made); }, std::chrono::milliseconds(left),
                 kLookEvery)) {
    job.Outcome = made.isEmpty() ? QString("the printer's log names no PDF of job %1").arg(id)
                                 : QString("the printer's PDF of job %1 is not whole: %2").arg(id).arg(made);
    return job;
  }
  const QString kept = folder_->filePath(QString("job-%1.pdf").arg(id));
  // QFile::copy does not overwrite, so a copy left by an earlier wait for this job has to go
  // first.
  QFile::remove(kept);
  // The printer's file is removed only once the copy exists. If copying fails, PdfPath stays empty
  // and Stop still finds the file through the log.
  if (QFile::copy(made, kept)) {
    QFile::remove(made);
    job.PdfPath = kept;
  }
  return job;
}

// The jobs are counted once, without waiting for one to appear, so the program must have handed
// its job over before this call.
TPrintedJob TPrivateCups::WaitForOnlyJobAfter(int after, int limitMs) {
  const QList<int> jobs = JobsAfter(after);
  if (jobs.size() != 1) {
    TPrintedJob none;
    none.Outcome = QString("%1 jobs after job %2").arg(jobs.size()).arg(after);
    return none;
  }
  return WaitForJob(jobs.front(), limitMs);
}

// The scheduler goes first, so that it starts no further job while the log is read. The log's path
// needs queue_, so the name is cleared after that, and the scratch folder goes last. A second call
// finds nothing to do.
void TPrivateCups::Stop() {
  StopScheduler();
  if (!queue_.isEmpty()) {
    // Whatever the queue wrote and was not taken yet.
    QFile log(PdfLogPath());
    if (log.open(QIODevice::ReadOnly)) {
      log.seek(pdfLogStart_);
      static const QRegularExpression created("output filename created: (.*)$");
      QTextStream in(&log);
      while (!in.atEnd()) {
        const QRegularExpressionMatch m = created.match(in.readLine().trimmed());
        if (m.hasMatch()) QFile::remove(m.captured(1));
      }
    }
    if (!pdfLogExisted_) QFile::remove(PdfLogPath());
    queue_.clear();
  }
  folder_.reset();
}

namespace {
// Stops the shared scheduler when the tests end.
class TSharedCupsEnvironment : public ::testing::Environment {
public:
  void TearDown() override { cups.reset(); }
  std::unique_ptr<TPrivateCups> cups;
  QString whyNot;
  bool tried = false;
};

// GoogleTest takes ownership of the environment and deletes it; the static pointer makes sure it
// is registered once.
TSharedCupsEnvironment *SharedEnvironment() {
  static auto *environment =
      static_cast<TSharedCupsEnvironment *>(::testing::AddGlobalTestEnvironment(new TSharedCupsEnvironment));
  return environment;
}
// Registers the environment during static initialization, since GoogleTest expects that before
// RUN_ALL_TESTS. No scheduler is started here.
[[maybe_unused]] const auto *const kRegistered = SharedEnvironment();
} // namespace

// The outcome of the first call is kept, failure included, so later tests get the same reason at
// once instead of repeating a slow start.
TPrivateCups *SharedCups(QString &whyNot) {
  TSharedCupsEnvironment *shared = SharedEnvironment();
  if (!shared->tried) {
    shared->tried = true;
    shared->whyNot = TPrivateCups::Unavailable();
    auto cups = std::make_unique<TPrivateCups>();
    // One more try after a failed start, which is told on stderr so that it shows in
    // the test log either way.
    for (int attempt = 1; attempt <= 2 && shared->whyNot.isEmpty(); ++attempt) {
      if (cups->Start(shared->whyNot)) {
        shared->cups = std::move(cups);
        break;
      }
      qWarning("private CUPS scheduler, start %d: %s", attempt, qPrintable(shared->whyNot));
      // An empty reason is what lets the loop run again. The second failure's reason is kept and
      // handed to the callers.
      if (attempt == 1) shared->whyNot.clear();
    }
  }
  whyNot = shared->whyNot;
  return shared->cups.get();
}

void UseNoPrintServer() {
  // CUPS takes a value beginning with a slash as a socket path, so requests fail locally without
  // any network lookup.
  qputenv("CUPS_SERVER", QFile::encodeName(QDir::tempPath() + "/kalvero-no-print-server/cups.sock"));
  qunsetenv("PRINTER");
  qunsetenv("LPDEST");
}
