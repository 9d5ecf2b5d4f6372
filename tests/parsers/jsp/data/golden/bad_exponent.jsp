<% double d = 1e+%>
<% z(); %>
