<%@ page
  import="a.*"
  session="false" %><% int n = 1; %>
