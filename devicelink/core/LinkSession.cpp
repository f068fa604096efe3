/*
 * Keeps the session in force: that of the innermost scope, otherwise a program-wide one built at
 * first use.
 */
#include "devicelink/core/LinkSession.h"

#include "devicelink/core/Link.h"

namespace {
TLinkSession &ProgramSession() {
  static TLinkSession session;
  return session;
}
TLinkSession *current = nullptr;
} // namespace

TLinkSession::TLinkSession() : ErrorBox(&LinkErrorTexts) {}

TLinkSession::~TLinkSession() = default;

TLinkSession &Link() { return current != nullptr ? *current : ProgramSession(); }

TLinkSessionScope::TLinkSessionScope() : previous_(current) { current = &session_; }

// Scopes must end in reverse order, or current points at a destroyed session.
TLinkSessionScope::~TLinkSessionScope() { current = previous_; }
