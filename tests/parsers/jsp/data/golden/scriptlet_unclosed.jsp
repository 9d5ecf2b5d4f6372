<% int a = 1;
