// The system's print spooler (CUPS) as the printer, through libcups. Nothing is contacted at
// start-up; the ready test asks the scheduler for the queue's state, and the form goes out as
// one raw job when it is complete. Every request goes over one connection of our own whose
// waits are bounded, so that a machine without a scheduler, or with one that does not answer,
// says "not ready" within about a second instead of hanging. (libcups' destination look-up is
// not used: it falls back to network printer discovery with waits of its own.) libcups itself
// is loaded only when the spooler is first asked; without it there is no scheduler to reach.
#include <sys/socket.h>

#include <string_view>

#include "platform/base/printer_map.h"
#include "platform/printer/cups_library.h"
#include "platform/printer/printer_kinds.h"

namespace {

constexpr int kConnectMs = 1000;              // the connection to the scheduler
constexpr double kStatusReplySeconds = 0.25;  // each answer to the ready test
constexpr double kJobReplySeconds = 5.0;      // each answer while a job is sent

static_assert(std::string_view(kRawJobFormat) == CUPS_FORMAT_RAW);

// libcups' functions (LoadCupsLibrary loads them once): set by the entry points before any call
// through it.
const CupsLibrary* cups = nullptr;

// The scheduler from the user's CUPS settings (CUPS_SERVER, client.conf), or nullptr.
http_t* ConnectScheduler(double replySeconds) {
  http_t* http = cups->httpConnect2(cups->cupsServer(), cups->ippPort(), nullptr, AF_UNSPEC,
                                    cups->cupsEncryption(), 1, kConnectMs, nullptr);
  // Without a time-out callback, a reply that takes longer than this fails the request.
  if (http != nullptr) cups->httpSetTimeout(http, replySeconds, nullptr, nullptr);
  return http;
}

// One request, sent once: libcups' own request loop sends a request again after a time-out,
// which would double every wait. Takes the request; the answer or nullptr.
ipp_t* AskOnce(http_t* http, ipp_t* request) {
  ipp_t* response = nullptr;
  if (cups->cupsSendRequest(http, request, "/", 0) == HTTP_STATUS_CONTINUE) {
    response = cups->cupsGetResponse(http, "/");
  }
  cups->ippDelete(request);
  return response;
}

// True when the scheduler answers at all (asked for its default destination, which it may
// not have).
bool SchedulerAnswers(http_t* http) {
  ipp_t* response = AskOnce(http, cups->ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
  const bool answered = response != nullptr;
  cups->ippDelete(response);
  return answered;
}

// The queue to use: the one named in the setting, or the user's default (LPDEST, PRINTER,
// lpoptions, then the scheduler's own). Empty when there is none.
std::string QueueToUse(http_t* http) {
  if (!printerJob.queueName.empty()) return printerJob.queueName;
  const char* name = cups->cupsGetDefault2(http);
  return name != nullptr ? name : "";
}

void AskQueueState(http_t* http, const std::string& name, QueueState& queue) {
  static const char* const kWanted[] = {"printer-state", "printer-state-reasons",
                                        "printer-is-accepting-jobs"};
  char uri[HTTP_MAX_URI];
  cups->httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost",
                         cups->ippPort(), "/printers/%s", name.c_str());
  ipp_t* request = cups->ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  cups->ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  cups->ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3,
                      nullptr, kWanted);
  ipp_t* response = AskOnce(http, request);
  queue.schedulerReached = response != nullptr;
  queue.destinationFound =
      response != nullptr && cups->ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  if (queue.destinationFound) {
    if (ipp_attribute_t* a = cups->ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
      queue.state = cups->ippGetInteger(a, 0);
    }
    if (ipp_attribute_t* a =
            cups->ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
      queue.accepting = cups->ippGetBoolean(a, 0) != 0;
    }
    if (ipp_attribute_t* a =
            cups->ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
      for (int i = 0; i < cups->ippGetCount(a); ++i) {
        const char* reason = cups->ippGetString(a, i, nullptr);
        if (reason == nullptr) continue;
        if (!queue.reasons.empty()) queue.reasons += ',';
        queue.reasons += reason;
      }
    }
  }
  cups->ippDelete(response);
}

}  // namespace

void CupsUseQueue(const std::string& queue) {
  printerJob.queueName = queue;
  printerJob.jobBytes.clear();
}

uint8_t CupsStatusByte() {
  QueueState queue;
  cups = LoadCupsLibrary();
  if (cups == nullptr) return StatusFromQueue(queue);  // no spooler on this machine
  http_t* http = ConnectScheduler(kStatusReplySeconds);
  if (http != nullptr && SchedulerAnswers(http)) {
    queue.schedulerReached = true;
    const std::string name = QueueToUse(http);
    if (!name.empty()) AskQueueState(http, name, queue);
  }
  if (http != nullptr) cups->httpClose(http);
  return StatusFromQueue(queue);
}

void CupsDescribeJobs(const std::string& title, const std::string& format) {
  printerJob.jobTitle = title;
  printerJob.jobFormat = format;
}

bool CupsWrite(const std::string& bytes) {
  printerJob.jobBytes += bytes;
  return true;
}

bool CupsEndJob() {
  std::string bytes;
  bytes.swap(printerJob.jobBytes);
  cups = LoadCupsLibrary();
  if (cups == nullptr) return false;
  http_t* http = ConnectScheduler(kStatusReplySeconds);
  if (http == nullptr) return false;
  if (!SchedulerAnswers(http)) {
    cups->httpClose(http);
    return false;
  }
  // The scheduler is there: give it time to take the job.
  cups->httpSetTimeout(http, kJobReplySeconds, nullptr, nullptr);
  bool sent = false;
  const std::string name = QueueToUse(http);
  const int jobId = name.empty() ? 0
                                 : cups->cupsCreateJob(http, name.c_str(),
                                                       printerJob.jobTitle.c_str(), 0, nullptr);
  if (jobId > 0) {
    sent = cups->cupsStartDocument(http, name.c_str(), jobId, printerJob.jobTitle.c_str(),
                                   printerJob.jobFormat.c_str(), 1) == HTTP_STATUS_CONTINUE &&
           cups->cupsWriteRequestData(http, bytes.data(), bytes.size()) == HTTP_STATUS_CONTINUE &&
           cups->cupsFinishDocument(http, name.c_str()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    // A job left half sent would wait in the queue for ever.
    if (!sent) cups->cupsCancelJob2(http, name.c_str(), jobId, 0);
  }
  cups->httpClose(http);
  return sent;
}
