<%
  String name = "x";
%>
<p><%=  %></p>
<%= 
%>
<%  %>
