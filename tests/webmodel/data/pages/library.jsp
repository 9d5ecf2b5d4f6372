<%@ page import="java.util.Date, java.text.*" %>
<% Date now = new Date(); DateFormat f = DateFormat.getDateInstance(); %>
<p><%= f.format(now) %> <%= request.getMethod() %> <%= System.lineSeparator() %></p>
<% Strin typo = null; %>
