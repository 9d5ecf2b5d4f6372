<%@ page import="java.util.*" %>
<% List l; %>
