for (;;) {
  break
  lbl;
  break lbl;
  continue
  lbl
}
