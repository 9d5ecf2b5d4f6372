hello <b>world</b>
