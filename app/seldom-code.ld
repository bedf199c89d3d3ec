/* What runs only when asked for (the dialogs, the operator's windows, the room's display, the
   reading and writing of programme files) is laid out apart from the code every start runs:
   the kernel maps a program's file in blocks, so code run at start, spread among it, would keep
   all of it resident. */
SECTIONS
{
    .text.seldom :
    {
        *libpavrelo_dialogs.a:*(.text .text.unlikely)
        *:*Window.cpp.o(.text .text.unlikely)
        *:ProgrammeEdit.cpp.o(.text .text.unlikely)
        *:ProgrammeTableModel.cpp.o(.text .text.unlikely)
        *:AudienceDisplay.cpp.o(.text .text.unlikely)
        *:ExamLayout.cpp.o(.text .text.unlikely)
        *:ProgrammeCsv.cpp.o(.text .text.unlikely)
    }
}
INSERT BEFORE .text;
