package packageinfo;
