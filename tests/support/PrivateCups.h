#pragma once
// Printing through a real print system in tests, without touching the machine's own.
//
// TPrivateCups runs a CUPS scheduler of its own: it listens on a socket in a scratch
// folder and keeps its configuration, spool and logs there, with one PDF printer
// (cups-pdf) as its default queue. This process reaches it through CUPS_SERVER, which
// the print library reads once, when the process first asks for a printer: start the
// scheduler (or call UseNoPrintServer) before anything asks.
//
// cups-pdf runs only under a scheduler started as root. It reads its settings from the
// system's folder and writes the PDF of a job user the system does not know into its
// anonymous folder; the fixture names such a user for this process's jobs, takes each
// job's PDF from there into its scratch folder, and removes what the queue left in
// the system's folders (the PDFs and the queue's own log) when it stops.
//
// A test can make the print system fail the way a real one does: the queue refuses
// jobs, the queue is removed, the scheduler stops. Each has its way back, so that the
// next test finds the scheduler as it was.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QProcess;

struct TPrintedJob {
  int Id = 0;
  bool Completed = false; // the scheduler finished the job; false when it failed or the wait timed out
  QString Outcome;        // how the job ended, or why the wait gave up
  QString PdfPath;        // the printer's PDF, moved into the scratch folder; empty when none was made
  QString DocumentPath;   // the document the program handed over, as the scheduler keeps it
};

class TPrivateCups {
public:
  TPrivateCups();
  ~TPrivateCups();
  TPrivateCups(const TPrivateCups &) = delete;
  TPrivateCups &operator=(const TPrivateCups &) = delete;

  // Why print jobs cannot be run here (not root, a package missing), or empty.
  static QString Unavailable();

  // Starts the scheduler and adds the PDF queue as its default; false with the reason.
  bool Start(QString &error);
  // Stops the scheduler and removes everything the fixture and its queue left.
  void Stop();
  bool Running() const;

  QString QueueName() const { return queue_; }

  // The number of the newest job the scheduler has taken; one below its first before any.
  int LastJobId();
  // The jobs the scheduler took after the one numbered after, oldest first.
  QList<int> JobsAfter(int after);
  // Waits until the scheduler has ended the job and, when it completed, the printer's
  // PDF of it is whole.
  TPrintedJob WaitForJob(int id, int limitMs = 30000);
  // The one job taken after the one numbered after, waited for as above; a job that is
  // not there, or not alone, is reported in its outcome.
  TPrintedJob WaitForOnlyJobAfter(int after, int limitMs = 30000);

  // The queue refuses new jobs (cupsreject) or takes them again (cupsaccept).
  bool SetAccepting(bool accepting, QString &error);
  // The queue is removed, or added again as the default.
  bool RemoveQueue(QString &error);
  bool AddQueue(QString &error);
  // The scheduler stops, or starts again on the same socket with what it had.
  void StopScheduler();
  bool RestartScheduler(QString &error);
  // Undoes all three: the scheduler runs, with the queue as its default, taking jobs.
  bool Restore(QString &error);

private:
  bool Run(const QString &program, const QStringList &arguments, QString &error, QString *output = nullptr) const;
  bool SchedulerAnswers(QString &error) const;
  bool StartScheduler(QString &error);
  QString PdfLogPath() const;
  QString JobPdf(int jobId) const;

  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QProcess> scheduler_;
  QString queue_;
  int firstJob_ = 1; // the number of the scheduler's first job
  bool pdfLogExisted_ = false;
  qint64 pdfLogStart_ = 0; // where this queue's lines begin in the cups-pdf log
  QStringList leftPdfs_; // PDFs the queue wrote in the system's folder and not yet moved
};

// The scheduler of this test program, started at its first use and stopped when the
// tests end. Null, with the reason, when it cannot run here (TPrivateCups::Unavailable
// says so: skip) or would not start (fail).
TPrivateCups *SharedCups(QString &whyNot);

// Points this process at a print server that does not exist, so that it sees no printer.
void UseNoPrintServer();
