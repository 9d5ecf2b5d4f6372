#pragma once

class CChildFrame;

// Puts an overview ruler into a Java editor's frame; other frames keep their empty column.
void attachOverviewRuler(CChildFrame* frame);
