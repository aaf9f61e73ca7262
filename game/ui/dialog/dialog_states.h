// The states of the dialog task, reached through gDialog.next_state or set
// directly by the state before them; each takes the dialog's task record.
#pragma once

#include <cstdint>

// Notices.
void DialogStateNoticeReselect(uint32_t task);
void DialogStateNoticeDone(uint32_t task);
void DialogStateAckDone(uint32_t task);
void DialogStateAckFailed(uint32_t task);
void DialogStateAckError(uint32_t task);
// Two-choice prompts.
void DialogStateYesNo(uint32_t task);
void DialogStateAskPlayUnsaved(uint32_t task);
void DialogStateAskSignIn(uint32_t task);
void DialogStateAskRetryDevice(uint32_t task);
void DialogStateAskGiveUp(uint32_t task);
void DialogStateAskRetryOrCancel(uint32_t task);
void DialogStateAskCreate(uint32_t task);
void DialogStateAskOverwriteNew(uint32_t task);
void DialogStateAskOverwrite(uint32_t task);
void DialogStateAskStart(uint32_t task);
void DialogStateAskReselect(uint32_t task);
// Save-data operations.
void DialogStateSignIn(uint32_t task);
void DialogStateLoad(uint32_t task);
void DialogStateWriteNew(uint32_t task);
void DialogStateWrite(uint32_t task);
void DialogStateCheckDevice(uint32_t task);
void DialogStateSelectDevice(uint32_t task);
void DialogStateCheckExistingNew(uint32_t task);
void DialogStateCheckExisting(uint32_t task);
// The sign-in watch task and its filter.
void DialogSigninWatch(uint32_t task);
uint32_t DialogSigninFilter(int32_t user);
