#pragma once
// The language keys of the main dialog's caption and control texts, applied when the dialog
// starts; shared with the test that checks every text fits its control.

#include <cstdint>

#include "lang/lang_text.h"
#include "resource.h"

inline constexpr std::uint32_t kMainDialogCaptionKey = 0x02000000;
inline constexpr orla::ControlTextKey kMainDialogTextKeys[] = {
    {IDC_GROUP_INPUT, 0x02000001},       {IDC_RADIO_SCAN, 0x02000002},       {IDC_RADIO_FILE, 0x02000003},
    {IDC_BTN_OPEN, 0x02000004},          {IDC_BTN_TRACK, 0x02000005},        {IDC_GROUP_RESULT, 0x02000006},
    {IDC_LABEL_TIME_STAMP, 0x02000007},  {IDC_LABEL_SERIAL_NUMBER, 0x02000008}, {IDC_LABEL_MAC_ADDRESS, 0x02000009},
    {IDC_LABEL_USER_NAME, 0x0200000A},   {IDC_LABEL_JOB_NAME, 0x0200000B},   {IDC_LABEL_DESCRIPTION, 0x0200000C},
    {IDCANCEL, 0x0200000F},              {IDC_LABEL_PAGE, 0x02000010},       {IDC_BTN_HELP, 0x02000011},
    {IDC_BTN_VERSION, 0x02000012},       {IDC_BTN_CLEAR, 0x02000013},
};
